#pragma once
// Stored settings: 32-bit integers and floats under string keys, kept across runs.
#include <cstdint>
#include <string_view>

namespace fp::Settings {

bool HasKey(std::string_view key);
std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0);
float GetFloat(std::string_view key, float fallback = 0.0f);
void SetInt(std::string_view key, std::int32_t value);
void SetFloat(std::string_view key, float value);
/// Deletes every stored key.
void DeleteAll();

}  // namespace fp::Settings
