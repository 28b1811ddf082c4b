#pragma once
// The key code texts of the named keys, shared by the key script and the
// terminal keyboard. Used inside the platform layer only.
namespace kw::platform::keycode {

inline constexpr const char* kEnter = "13";
inline constexpr const char* kEsc = "27";
inline constexpr const char* kBackspace = "8";
inline constexpr const char* kTab = "9";
inline constexpr const char* kSpace = "32";
inline constexpr const char* kUp = "072";
inline constexpr const char* kDown = "080";
inline constexpr const char* kLeft = "075";
inline constexpr const char* kRight = "077";
inline constexpr const char* kPgUp = "073";
inline constexpr const char* kPgDn = "081";
inline constexpr const char* kHome = "071";
inline constexpr const char* kEnd = "079";
inline constexpr const char* kIns = "082";
inline constexpr const char* kDel = "083";
inline constexpr const char* kShiftTab = "015";
// F1 to F10 are "059" to "068"; F11 and F12 "0133" and "0134".
inline constexpr const char* kFunction[12] = {"059", "060", "061", "062", "063",  "064",
                                              "065", "066", "067", "068", "0133", "0134"};

}  // namespace kw::platform::keycode
