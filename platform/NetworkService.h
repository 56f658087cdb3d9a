#pragma once

#include <vector>

#include "core/Array.h"
#include "platform/PlatformEventListener.h"
#include "platform/Platform_Network.h"

class NetworkClient;
class NetworkServer;

// What every backend's network service keeps: the clients and servers it
// made (which belong to their creators), the clients with something to do
// in the next frame, and the frame's polling. The backend feeds its
// readiness reports to the clients and activates them, then calls Poll.
class NetworkService : public Platform_Network, public PlatformEventListener {
public:
    NetworkService();
    ~NetworkService() override;

    // Called by a client or server as it is deleted.
    void Forget(NetworkClient* client);
    void Forget(NetworkServer* server);

    // Called by a client: poll it in the next frame.
    void Activate(NetworkClient* client);

    NetworkService(const NetworkService&) = delete;
    NetworkService& operator=(const NetworkService&) = delete;

protected:
    // Adds what the backend made (null is ignored) and answers it.
    template <class Made>
    Made* Keep(Made* made)
    {
        if (made)
            Add(made);
        return made;
    }

    // The clients with something to do, then every server, in the order of
    // creation.
    void Poll();

    // Disconnects every client and stops every server that is still alive;
    // they stay usable objects with no service behind them. A backend calls
    // it first in its destructor, before it lets its sockets go.
    void DetachAll();

private:
    void Add(NetworkClient* client);
    void Add(NetworkServer* server);

    Array<NetworkServer*> servers_{64};
    Array<NetworkClient*> clients_{64};
    // The clients with something to do in the next frame, and this frame's
    // (kept to reuse its block).
    std::vector<NetworkClient*> active_;
    std::vector<NetworkClient*> pass_;
};
