#pragma once
// PNG from memory through stb_image (Debian's libstb-dev), with every other format left out.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// Its reasons in words a user can read, not its own short codes.
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
