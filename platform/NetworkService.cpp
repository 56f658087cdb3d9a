#include "platform/NetworkService.h"

#include <algorithm>

#include "platform/NetworkClient.h"
#include "platform/NetworkServer.h"
#include "platform/Platform.h"

NetworkService::NetworkService()
{
    Platform::RegisterEventListener(this);
}

NetworkService::~NetworkService()
{
    DetachAll();
    Platform::UnregisterEventListener(this);
}

// Each is forgotten as it is let go, so that a second call finds none.
void NetworkService::DetachAll()
{
    for (int i = clients_.GetCount() - 1; i >= 0; --i) {
        clients_.Get(i)->Detach();
        clients_.Remove(i);
    }
    for (int i = servers_.GetCount() - 1; i >= 0; --i) {
        servers_.Get(i)->Detach();
        servers_.Remove(i);
    }
    active_.clear();
}

void NetworkService::Add(NetworkClient* client)
{
    clients_.Add(client);
}

void NetworkService::Add(NetworkServer* server)
{
    servers_.Add(server);
}

void NetworkService::Forget(NetworkClient* client)
{
    clients_.RemoveFirst(client);
    active_.erase(std::remove(active_.begin(), active_.end(), client), active_.end());
}

void NetworkService::Forget(NetworkServer* server)
{
    servers_.RemoveFirst(server);
}

void NetworkService::Activate(NetworkClient* client)
{
    if (client->listedActive)
        return;
    client->listedActive = true;
    active_.push_back(client);
}

void NetworkService::Poll()
{
    pass_.swap(active_);
    for (NetworkClient* client : pass_) {
        client->listedActive = false;
        if (client->Poll())
            Activate(client);
    }
    pass_.clear();
    for (int i = 0; i < servers_.GetCount(); ++i)
        servers_.Get(i)->Poll();
}
