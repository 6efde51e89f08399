// A plug-in whose code crashes: every one of its 21 exports reads through a null pointer.
// The wine checks run kuvhost.exe on it to see a crash end the run at once.
static int* volatile nowhere = nullptr;

extern "C" int crash() { return *nowhere; }
