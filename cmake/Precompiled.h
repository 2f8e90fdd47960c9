// Standard and third-party headers that nearly every file of the engine and the game parses:
// compiled once per build and reused by every library and program, which roughly halves the
// time a clean build spends reading headers. Only portable headers go here (no SDL, GL, Bullet
// or SQLite), so game code sees nothing through it that it could not include itself; each file
// still includes what it uses.
#pragma once
#pragma GCC system_header

#include <algorithm>
#include <array>
#include <cmath>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <spdlog/spdlog.h>
