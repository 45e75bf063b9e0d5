#pragma once

// zeph-cli's commands are built on the course library's.
#include "course/run_command.h"
