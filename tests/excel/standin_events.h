#pragma once
// The named events the tests and the stand-in share.

namespace verdaxo::test {

// Set by the test once the caller has given up on a hung stand-in: it may go then.
inline constexpr wchar_t kReleaseHungStandIn[] = L"Local\\VerdaxoReleaseHungStandIn";

}  // namespace verdaxo::test
