#pragma once

#include "services/auth/AuthService.h"

namespace tarvik::store {

class DataStore;

// What sign-out and sign-in reach in the store: emptying it and loading the worlds again. The
// other hooks are passed through.
services::AuthHooks storeAuthHooks(DataStore& store, services::AuthHooks others = {});

} // namespace tarvik::store
