// The test programs' shared precompiled header: the engine's, plus GoogleTest.
#pragma once

#include "cmake/Precompiled.h"

#include <gtest/gtest.h>
