#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "core/HashTable.h"
#include "core/HashTableIterator.h"
#include "core/HashTableKey_Integer.h"
#include "platform/NetworkConnection.h"
#include "platform/Platform_Network.h"

// The bookkeeping of a server's connections that does not depend on the
// sockets beneath: numbers and lookups (by number, and by peer address for
// datagrams), the queue of connections not yet handed out, the connections
// with news for the caller, the connections with work for the backend's next
// pass, the share of queued bytes each may hold, and the forgetting of ended
// connections and of silent peers. Every operation costs the same however
// many connections are idle, so a frame's cost follows the connections that
// have something to do.
//
// The backend calls BeginFrame, does its socket work, then EndFrame, once
// per frame. Connections are deleted only in BeginFrame and by the table's
// destructor.
class NetworkConnections {
public:
    NetworkConnections() = default;
    ~NetworkConnections();

    NetworkConnections(const NetworkConnections&) = delete;
    NetworkConnections& operator=(const NetworkConnections&) = delete;

    // Numbers the connection (from 1, never reused) and keeps it, owned; it
    // waits to be handed out.
    void Add(NetworkConnection* connection);
    // The connection of that number, or null once it is forgotten.
    NetworkConnection* Find(int id);
    int GetCount() const { return byNumber_.GetCount(); }

    // What Platform_Network_Server's AcceptConnection,
    // NextReadyConnection, GetReceivedSize and WasDropped answer.
    bool HandOut(int& id);
    bool NextReady(int& id);
    int GetReceivedSize(int id);
    bool WasDropped(int id);

    // The most one queue of a connection may hold now: an equal share of
    // Platform_Network::kMaxQueuedPerServer, within kMinQueued..kMaxQueued.
    int GetShare() const;
    // Room left in the connection's received queue under its share.
    int GetReceiveRoom(const NetworkConnection& connection) const;
    // Whether more than the share still waits to be sent to it.
    bool IsBehind(const NetworkConnection& connection) const;

    // Puts the connection in the list of work for the backend's next pass.
    void Activate(NetworkConnection& connection);
    // The connections activated since the last pass, into pass (emptied
    // first); none of them is active any more. They stay alive until the
    // next BeginFrame.
    void TakeActive(std::vector<NetworkConnection*>& pass);

    // Bytes have arrived in the connection's received queue.
    void NoteReceived(NetworkConnection& connection);
    // The connection ends: what waited to be sent goes, nothing more comes.
    // Dropped: for being behind, which a line of debugger text tells.
    void End(NetworkConnection& connection, bool dropped);

    // Datagram peers, by an address packed into 64 bits.
    NetworkConnection* FindPeer(uint64_t address);
    // Whether one more peer may be known (Platform_Network::kMaxPeers).
    bool HasRoomForPeer() const { return peers_.GetCount() < Platform_Network::kMaxPeers; }
    // Adds the connection for a peer first heard now.
    void AddPeer(NetworkConnection* connection, uint64_t address);
    // The peer was heard from in this frame.
    void Heard(NetworkConnection& connection);

    // Forgets the connections that ended, were handed out, have nothing left
    // to take and whose end the caller has been told of (by NextReady or
    // GetReceivedSize; or not, a while after), then counts a frame and ends
    // the peers silent for Platform_Network::kPeerIdleFrames frames.
    void BeginFrame();
    // Lines up the connections with news for this frame's NextReady.
    void EndFrame();

    // Every connection, for a server that stops.
    template <class Visit>
    void ForEach(Visit visit)
    {
        for (HashTableIterator<HashTableKey_Integer, NetworkConnection*> it(byNumber_); it.IsValid();
             it.MoveNext())
            visit(*it.GetCurrent());
    }

private:
    void Unlink(NetworkConnection& peer);
    void LinkLoudest(NetworkConnection& peer);
    bool HasNews(const NetworkConnection& connection) const;

    HashTable<HashTableKey_Integer, NetworkConnection*> byNumber_;
    HashTable<HashTableKey_Integer, NetworkConnection*> peers_;
    std::deque<int> waiting_; // added, not yet handed out
    std::vector<int> ready_;  // with news, for NextReady
    size_t readyCursor_ = 0;  // how far NextReady has gone in this frame
    std::vector<int> active_; // with work for the backend
    std::vector<int> ended_;  // ended, not yet forgotten
    NetworkConnection* quietest_ = nullptr;
    NetworkConnection* loudest_ = nullptr;
    int nextId_ = 1;
    int frame_ = 0;
};
