#pragma once

// zeph-cli's commands are built on the course library's.
#include "course/replay_check.h"
