#pragma once
// Planted: a lower layer reaching up.
#include "upper/high.hpp"
