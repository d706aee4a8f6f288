#include "entry_table.h"
