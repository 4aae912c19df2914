#pragma once

#include "diagram/layout/router_tuning.hpp"
