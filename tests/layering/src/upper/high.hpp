#pragma once
#include "lower/low.hpp"
