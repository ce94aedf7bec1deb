#pragma once

// The editor font roles, in the order the settings file writes their keys.
enum class FontRole { Code = 0, Hex = 1, Text = 2, Readout = 3 };
constexpr int kFontRoleCount = 4;
