/*
 * Gives each key a fixed number and then lists the same names again for the record model. Most
 * numbers are written out, while the digit, letter, number pad and function key runs count up from
 * their first member. The numbers have gaps, so a value can't be used as a position in the list,
 * and not every number between the lowest and the highest is a key.
 */
#pragma once
// KeyboardKeyEnum: the keyboard keys of the input bindings, with the names
// and values of the framework's keyboard keys (the Windows virtual-key
// codes). Persisted as the plain number; a number the enumeration does not
// declare fails to write and to read.

#include "core/record.h"

#include <cstdint>

// None is 0, so a value-initialized KeyboardKeyEnum holds no key.
enum class KeyboardKeyEnum : int32_t {
    None = 0, Back = 8, Tab = 9, Enter = 13, Pause = 19, CapsLock = 20, Kana = 21, Kanji = 25, Escape = 27,
    ImeConvert = 28, ImeNoConvert = 29, Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37,
    Up = 38, Right = 39, Down = 40, Select = 41, Print = 42, Execute = 43, PrintScreen = 44, Insert = 45,
    Delete = 46, Help = 47,
    // Only D0 has a number and the rest follow it, so D9 is 57. A name inserted between D3 and D4
    // would move D4 from 52 to 53 and change the meaning of stored bindings.
    D0 = 48, D1, D2, D3, D4, D5, D6, D7, D8, D9,
    // Counts on from 65 to Z = 90, which are the ASCII codes of the capital letters, just as D0 to
    // D9 match the characters 0 to 9.
    A = 65, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    LeftWindows = 91, RightWindows = 92, Apps = 93, Sleep = 95,
    NumPad0 = 96, NumPad1, NumPad2, NumPad3, NumPad4, NumPad5, NumPad6, NumPad7, NumPad8, NumPad9,
    Multiply = 106, Add = 107, Separator = 108, Subtract = 109, Decimal = 110, Divide = 111,
    // Runs from 112 to F24 = 135; NumLock then restarts at an explicit 144.
    F1 = 112, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15, F16, F17, F18, F19, F20, F21, F22,
    F23, F24,
    NumLock = 144, Scroll = 145, LeftShift = 160, RightShift = 161, LeftControl = 162, RightControl = 163,
    LeftAlt = 164, RightAlt = 165, BrowserBack = 166, BrowserForward = 167, BrowserRefresh = 168,
    BrowserStop = 169, BrowserSearch = 170, BrowserFavorites = 171, BrowserHome = 172, VolumeMute = 173,
    VolumeDown = 174, VolumeUp = 175, MediaNextTrack = 176, MediaPreviousTrack = 177, MediaStop = 178,
    MediaPlayPause = 179, LaunchMail = 180, SelectMedia = 181, LaunchApplication1 = 182,
    LaunchApplication2 = 183, OemSemicolon = 186, OemPlus = 187, OemComma = 188, OemMinus = 189,
    OemPeriod = 190, OemQuestion = 191, OemTilde = 192, ChatPadGreen = 202, ChatPadOrange = 203,
    OemOpenBrackets = 219, OemPipe = 220, OemCloseBrackets = 221, OemQuotes = 222, Oem8 = 223,
    OemBackslash = 226, ProcessKey = 229, OemCopy = 242, OemAuto = 243, OemEnlW = 244, Attn = 246,
    Crsel = 247, Exsel = 248, EraseEof = 249, Play = 250, Zoom = 251, Pa1 = 253, OemClear = 254,
};
// Repeats every enumerator by name; one added above has to be added here too.
KEX_ENUM(KeyboardKeyEnum,
    None, Back, Tab, Enter, Pause, CapsLock, Kana, Kanji, Escape, ImeConvert, ImeNoConvert, Space, PageUp,
    PageDown, End, Home, Left, Up, Right, Down, Select, Print, Execute, PrintScreen, Insert, Delete, Help,
    D0, D1, D2, D3, D4, D5, D6, D7, D8, D9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    LeftWindows, RightWindows, Apps, Sleep,
    NumPad0, NumPad1, NumPad2, NumPad3, NumPad4, NumPad5, NumPad6, NumPad7, NumPad8, NumPad9,
    Multiply, Add, Separator, Subtract, Decimal, Divide,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15, F16, F17, F18, F19, F20, F21, F22, F23, F24,
    NumLock, Scroll, LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, BrowserBack,
    BrowserForward, BrowserRefresh, BrowserStop, BrowserSearch, BrowserFavorites, BrowserHome, VolumeMute,
    VolumeDown, VolumeUp, MediaNextTrack, MediaPreviousTrack, MediaStop, MediaPlayPause, LaunchMail, SelectMedia,
    LaunchApplication1, LaunchApplication2, OemSemicolon, OemPlus, OemComma, OemMinus, OemPeriod, OemQuestion,
    OemTilde, ChatPadGreen, ChatPadOrange, OemOpenBrackets, OemPipe, OemCloseBrackets, OemQuotes, Oem8,
    OemBackslash, ProcessKey, OemCopy, OemAuto, OemEnlW, Attn, Crsel, Exsel, EraseEof, Play, Zoom, Pa1, OemClear)
