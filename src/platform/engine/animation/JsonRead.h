#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Reflection.h"

// Checked reads for the animation files. Every failure throws ContentError
// "<where>: <problem>", where `where` is the JSON path ("tracks[0].position").
namespace engine::json_read {

[[noreturn]] void fail(std::string_view where, std::string_view problem);
std::string at(std::string_view where, std::string_view key);
std::string at(std::string_view where, std::size_t index);

void requireObject(const Json& v, std::string_view where);
void allowOnly(const Json& object, std::string_view where, std::initializer_list<std::string_view> keys);
const Json& member(const Json& object, std::string_view where, std::string_view key);

double number(const Json& v, std::string_view where);
// A number that fits a float.
float floatNumber(const Json& v, std::string_view where);
double nonNegative(const Json& v, std::string_view where);
bool boolean(const Json& v, std::string_view where);
std::string text(const Json& v, std::string_view where);
glm::vec3 vec3(const Json& v, std::string_view where);

}  // namespace engine::json_read
