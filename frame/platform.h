// The few Windows kernel services the plug-ins and their hosts use.
// The Windows build takes them from the cross toolchain's headers; the Linux build
// declares them here and gets them from our own stand-in library (kernel-standin/).
#pragma once

#if defined(_WIN32)
#include <windows.h>
#define KUV_VISIBLE
#else
#include <cstdint>

#define WINAPI __attribute__((stdcall))
#define KUV_VISIBLE __attribute__((visibility("default")))

typedef int BOOL;
typedef unsigned int UINT;
typedef unsigned long DWORD;
typedef unsigned long SIZE_T;
typedef void* LPVOID;
typedef void* HGLOBAL;
typedef void* HINSTANCE;
typedef char* LPSTR;
typedef const char* LPCSTR;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;

constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;
constexpr DWORD DLL_THREAD_ATTACH = 2;
constexpr DWORD DLL_THREAD_DETACH = 3;

extern "C" {
KUV_VISIBLE HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes);
KUV_VISIBLE LPVOID WINAPI GlobalLock(HGLOBAL memory);
KUV_VISIBLE BOOL WINAPI GlobalUnlock(HGLOBAL memory);
KUV_VISIBLE HGLOBAL WINAPI GlobalFree(HGLOBAL memory);
KUV_VISIBLE LPSTR WINAPI lstrcpyA(LPSTR destination, LPCSTR source);
}
#endif
