#include "season_table.h"
