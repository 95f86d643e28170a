// Compiled for Microsoft's targets (clang's i686-pc-windows-msvc, which
// predefines _M_IX86, and x86_64-pc-windows-msvc, which predefines _M_X64):
// on 32-bit Windows every host call and gauge routine is stdcall there too,
// not only under mingw; on 64-bit Windows there is one calling convention,
// and the gauge callback's extra word is pointer-sized.
#include "host/gauges.h"

template <typename A, typename B>
struct same_type {
    static constexpr bool value = false;
};
template <typename A>
struct same_type<A, A> {
    static constexpr bool value = true;
};

#if defined(_M_IX86)
static_assert(same_type<MODULE_INIT, void(__stdcall *)(void)>::value, "FSAPI is __stdcall");
static_assert(!same_type<MODULE_INIT, void(__cdecl *)(void)>::value, "and not __cdecl");
static_assert(same_type<GAUGE_CALLBACK, void(__stdcall *)(GAUGEHDR *, SINT32, unsigned int)>::value,
              "the gauge callback is __stdcall, its extra word 4 bytes");
static_assert(same_type<GAUGE_SERIALIZE_CALLBACK, void(__cdecl *)(void)>::value,
              "the header's serialisation callbacks have no FSAPI");
#elif defined(_M_X64)
static_assert(same_type<MODULE_INIT, void (*)(void)>::value, "FSAPI adds nothing");
static_assert(same_type<GAUGE_CALLBACK, void (*)(GAUGEHDR *, SINT32, unsigned long long)>::value,
              "the gauge callback's extra word is 8 bytes");
static_assert(same_type<GAUGE_SERIALIZE_CALLBACK, void (*)(void)>::value,
              "the header's serialisation callbacks are plain functions");
#else
#error "compile for i686-pc-windows-msvc or x86_64-pc-windows-msvc"
#endif
