#include "openproject.h"
