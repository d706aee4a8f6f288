#include "qualifying.h"
