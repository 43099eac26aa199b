#define STB_IMAGE_IMPLEMENTATION
#include "forms/png.h"
