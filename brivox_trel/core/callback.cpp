#include "callback.h"
