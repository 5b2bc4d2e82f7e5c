#include "game/combat/Grenade.h"
