/*
 * Holds the one shared tally, built on first use.
 */
#include "runner/TrackTally.h"

TrackTally& TrackTally::Get() {
    static TrackTally tally;
    return tally;
}
