// A room whose chat directory is also reachable through a FUSE mount of it
// (bindfs), as a directory shared over a network filesystem is: a node
// given the mount sees no change events for the others' writes, nor their
// locks. Skipped where bindfs or FUSE mounts are missing.
#pragma once

#include "tests/support/room_fixture.h"

namespace support {

class FuseMountRoom : public RoomFixture {
protected:
    void SetUp() override;
    void TearDown() override;  // the doors end before their directory goes

    TempDir mount_{"/tmp/parlour-mount-XXXXXX"};
    bool mounted_ = false;
};

}  // namespace support
