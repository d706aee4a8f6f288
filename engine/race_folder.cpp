#include "race_folder.h"
