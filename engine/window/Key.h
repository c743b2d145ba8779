#pragma once
// Key numbers the window reports. Printable keys are their lower-case ASCII codes ('a', '7',
// ' '); the others are named here. Keys without a name are not reported.
namespace engine::WindowKey {

inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int Delete = 127;
inline constexpr int Left = 0x100;
inline constexpr int Right = 0x101;
inline constexpr int Up = 0x102;
inline constexpr int Down = 0x103;
inline constexpr int Home = 0x104;
inline constexpr int End = 0x105;
inline constexpr int PageUp = 0x106;
inline constexpr int PageDown = 0x107;
inline constexpr int LeftShift = 0x110;
inline constexpr int RightShift = 0x111;
inline constexpr int LeftCtrl = 0x112;
inline constexpr int RightCtrl = 0x113;
inline constexpr int LeftAlt = 0x114;
inline constexpr int RightAlt = 0x115;
inline constexpr int F1 = 0x121;  // F1 .. F12 follow in order
inline constexpr int F12 = F1 + 11;

}  // namespace engine::WindowKey

namespace engine {
// A gamepad's buttons as the window reports them, by their place on the pad.
enum class PadButton { A, B, X, Y, Back, Start, Up, Down, Left, Right };
}  // namespace engine
