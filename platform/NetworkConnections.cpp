/*
 * Keeps a server's connections in a table by number, with lists of numbers for those waiting,
 * ready, active and ended; the lists are read through Find, so a number whose connection was
 * deleted is passed over. A connection goes from Add to HandOut, and into the ready list once it
 * receives bytes or ends; NextReady walks that list in a frame and EndFrame rotates and prunes it.
 * End clears the send queue, unlinks a datagram peer and lists the connection as ended for
 * BeginFrame, which deletes it once it is handed out, drained and its end told. Datagram peers
 * also sit in a doubly linked list ordered by lastHeard, quietest first, so idle peers are ended
 * from the quiet end.
 */
#include "platform/NetworkConnections.h"

#include <algorithm>

#include "core/Diagnostics.h"

namespace {

using Key = HashTableKey_Integer;
using Iterator = HashTableIterator<HashTableKey_Integer, NetworkConnection*>;

// A caller that never asks how its connections stand is not told of their
// ends: an ended one is forgotten this many frames later all the same.
constexpr int kUntoldEndFrames = 1800;

} // namespace

NetworkConnections::~NetworkConnections()
{
    // Deletes each connection still in the table, ended or not.
    ForEach([](NetworkConnection& connection) { delete &connection; });
}

void NetworkConnections::Add(NetworkConnection* connection)
{
    // Numbers only grow, so a stale number in any list cannot find a newer connection.
    connection->id = nextId_++;
    byNumber_.Insert(Key(uint64_t(connection->id)), connection);
    waiting_.push_back(connection->id);
}

NetworkConnection* NetworkConnections::Find(int id)
{
    Iterator it(byNumber_);
    return it.Find(Key(uint64_t(id))) ? it.GetCurrent() : nullptr;
}

bool NetworkConnections::HandOut(int& id)
{
    while (!waiting_.empty()) {
        NetworkConnection* next = Find(waiting_.front());
        // The number is popped even when its connection is gone, and the next one is tried.
        waiting_.pop_front();
        if (next) {
            next->handedOut = true;
            id = next->id;
            return true;
        }
    }
    return false;
}

bool NetworkConnections::NextReady(int& id)
{
    while (readyCursor_ < ready_.size()) {
        NetworkConnection* next = Find(ready_[readyCursor_++]);
        // A connection not yet handed out is skipped, since the caller does not know its number.
        if (next && next->handedOut && HasNews(*next)) {
            // Reporting an ended connection counts as telling the caller of its end, which lets
            // BeginFrame forget it once its received bytes are taken.
            next->endTold = next->ended;
            id = next->id;
            return true;
        }
    }
    return false;
}

int NetworkConnections::GetReceivedSize(int id)
{
    NetworkConnection* connection = Find(id);
    if (!connection)
        return -1;
    // An ended connection answers -1 only after its last bytes are taken, so data that arrived
    // before the end is still delivered.
    if (connection->ended && connection->received.IsEmpty()) {
        connection->endTold = true;
        return -1;
    }
    return connection->received.GetFrontSize();
}

bool NetworkConnections::WasDropped(int id)
{
    const NetworkConnection* connection = Find(id);
    return connection && connection->dropped;
}

int NetworkConnections::GetShare() const
{
    // No connections counts as one; with 4, each gets a quarter of kMaxQueuedPerServer, clamped
    // into kMinQueued..kMaxQueued, so every added connection shrinks the share of the others.
    const int count = GetCount() > 0 ? GetCount() : 1;
    const int share = Platform_Network::kMaxQueuedPerServer / count;
    if (share < Platform_Network::kMinQueued)
        return Platform_Network::kMinQueued;
    return share < Platform_Network::kMaxQueued ? share : Platform_Network::kMaxQueued;
}

int NetworkConnections::GetReceiveRoom(const NetworkConnection& connection) const
{
    const int room = GetShare() - connection.received.GetSize();
    return room > 0 ? room : 0;
}

bool NetworkConnections::IsBehind(const NetworkConnection& connection) const
{
    // The share shrinks as connections are added, so a connection can fall behind without any new
    // bytes queued to it.
    return connection.toSend.GetSize() > GetShare();
}

void NetworkConnections::Activate(NetworkConnection& connection)
{
    // An ended connection gets no more socket work, and listedActive keeps a connection from being
    // listed twice for one pass.
    if (connection.listedActive || connection.ended)
        return;
    connection.listedActive = true;
    active_.push_back(connection.id);
}

void NetworkConnections::TakeActive(std::vector<NetworkConnection*>& pass)
{
    pass.clear();
    for (int id : active_) {
        NetworkConnection* connection = Find(id);
        if (connection) {
            // Cleared so the backend can activate it again during this pass, for the next one.
            connection->listedActive = false;
            pass.push_back(connection);
        }
    }
    active_.clear();
}

void NetworkConnections::NoteReceived(NetworkConnection& connection)
{
    if (connection.listedReady)
        return;
    connection.listedReady = true;
    ready_.push_back(connection.id);
}

void NetworkConnections::End(NetworkConnection& connection, bool dropped)
{
    if (connection.ended)
        return;
    if (dropped)
        DebugText(
            "Network: connection %d dropped: %d bytes wait to be sent to it, more than its share of %d\n",
            connection.id,
            connection.toSend.GetSize(),
            GetShare());
    connection.ended = true;
    connection.dropped = dropped;
    connection.endedFrame = frame_;
    // Bytes still to be sent are discarded, but received bytes stay for the caller to take.
    connection.toSend.Clear();
    // A peer leaves the address table and the silence list at once, so FindPeer no longer finds it
    // by its address.
    if (connection.isPeer) {
        peers_.Remove(Key(connection.peer));
        Unlink(connection);
        connection.isPeer = false;
    }
    ended_.push_back(connection.id);
    // Listed as ready so the caller learns of the end through NextReady.
    NoteReceived(connection);
}

NetworkConnection* NetworkConnections::FindPeer(uint64_t address)
{
    Iterator it(peers_);
    return it.Find(Key(address)) ? it.GetCurrent() : nullptr;
}

void NetworkConnections::AddPeer(NetworkConnection* connection, uint64_t address)
{
    Add(connection);
    connection->isPeer = true;
    connection->peer = address;
    connection->lastHeard = frame_;
    peers_.Insert(Key(address), connection);
    // A new peer has just been heard, so it goes to the loud end.
    LinkLoudest(*connection);
}

void NetworkConnections::Heard(NetworkConnection& connection)
{
    connection.lastHeard = frame_;
    // Already at the loud end, so only its frame needed updating.
    if (&connection == loudest_)
        return;
    Unlink(connection);
    LinkLoudest(connection);
}

void NetworkConnections::BeginFrame()
{
    size_t kept = 0;
    for (int id : ended_) {
        NetworkConnection* connection = Find(id);
        // Only this loop deletes connections listed here, so each number still finds its
        // connection. A connection ended in frame 100 counts as told from the BeginFrame where
        // frame_ is 1900, even if the caller never asked.
        const bool told = connection->endTold || frame_ - connection->endedFrame >= kUntoldEndFrames;
        if (connection->handedOut && connection->received.IsEmpty() && told) {
            byNumber_.Remove(Key(uint64_t(id)));
            delete connection;
        } else {
            ended_[kept++] = id;
        }
    }
    ended_.resize(kept);

    // Counted after forgetting, so peers ended below get the new frame and are forgotten no sooner
    // than the next BeginFrame.
    ++frame_;
    // Only the quietest peer needs checking: ending it unlinks it, so the loop stops at the first
    // peer heard within kPeerIdleFrames.
    while (quietest_ && frame_ - quietest_->lastHeard >= Platform_Network::kPeerIdleFrames)
        End(*quietest_, false);
}

void NetworkConnections::EndFrame()
{
    // What the caller did not reach in the last frame comes first and what
    // it reached goes last, so that one who stops early serves every
    // connection in turn.
    std::rotate(ready_.begin(), ready_.begin() + std::ptrdiff_t(readyCursor_), ready_.end());
    size_t kept = 0;
    // Numbers of deleted connections are dropped here; a connection with no news left loses its
    // place and its flag, so NoteReceived can list it again.
    for (int id : ready_) {
        NetworkConnection* connection = Find(id);
        if (!connection)
            continue;
        if (HasNews(*connection))
            ready_[kept++] = id;
        else
            connection->listedReady = false;
    }
    ready_.resize(kept);
    readyCursor_ = 0;
}

bool NetworkConnections::HasNews(const NetworkConnection& connection) const
{
    // Ended counts as news for as long as the connection lives, so NextReady reports it each frame
    // until BeginFrame forgets it.
    return connection.ended || !connection.received.IsEmpty();
}

void NetworkConnections::Unlink(NetworkConnection& peer)
{
    (peer.quieter ? peer.quieter->louder : quietest_) = peer.louder;
    (peer.louder ? peer.louder->quieter : loudest_) = peer.quieter;
    peer.quieter = nullptr;
    peer.louder = nullptr;
}

void NetworkConnections::LinkLoudest(NetworkConnection& peer)
{
    peer.quieter = loudest_;
    peer.louder = nullptr;
    (loudest_ ? loudest_->louder : quietest_) = &peer;
    loudest_ = &peer;
}
