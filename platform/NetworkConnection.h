#pragma once

#include <cstdint>

#include "platform/NetworkQueue.h"

// One connection of a server as every backend keeps it: its number, its two
// queues, how it stands, and its places in the server's lists, which
// NetworkConnections keeps. A backend derives its own connection from it,
// adding what carries the bytes (a socket, a peer's address).
struct NetworkConnection {
    explicit NetworkConnection(bool datagrams)
        : received(datagrams, true)
        , toSend(datagrams, true)
    { }
    virtual ~NetworkConnection() = default;

    NetworkConnection(const NetworkConnection&) = delete;
    NetworkConnection& operator=(const NetworkConnection&) = delete;

    int id = 0;
    bool handedOut = false;
    // No more bytes come or go; dropped: for having too much to send. The
    // caller has been told of the end (endTold), or it ended in endedFrame.
    bool ended = false;
    bool dropped = false;
    bool endTold = false;
    int endedFrame = 0;
    NetworkQueue received;
    NetworkQueue toSend;

    // Kept by NetworkConnections: whether the connection is in its list of
    // work for the backend's next pass, in the list NextReady walks, and
    // (a datagram peer) its address, the frame it was last heard in and its
    // neighbours in the list of peers from the longest silent on.
    bool listedActive = false;
    bool listedReady = false;
    bool isPeer = false;
    uint64_t peer = 0;
    int lastHeard = 0;
    NetworkConnection* quieter = nullptr;
    NetworkConnection* louder = nullptr;
};
