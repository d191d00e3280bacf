// Whether AddressSanitizer instruments this build. The pools of events, entities and value
// buffers are turned off under it, so that each object's storage is the heap's and a use after
// release is seen. g++ defines __SANITIZE_ADDRESS__; clang answers __has_feature instead.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define HX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HX_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(HX_ADDRESS_SANITIZER)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
