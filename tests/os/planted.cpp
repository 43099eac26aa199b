// Stands for a DLL that someone put beside the program.
extern "C" __declspec(dllexport) int Planted() { return 1; }
