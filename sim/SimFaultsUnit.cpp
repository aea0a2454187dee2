/*
 * Count forces hits first; after that, each event is a random draw.
 */
#include "SimFaultsUnit.h"

bool TSimFaultRule::Hit(std::mt19937 &random)
{
    if (Count > 0) {
        --Count;
        return true;
    }
    return Probability > 0.0 && std::uniform_real_distribution<double>(0.0, 1.0)(random) < Probability;
}
