#pragma once

#include <QString>

#include <optional>

// The request settings that start-up and every sign-in apply to the request layer. A field left
// absent keeps the layer's earlier value when applied.
struct YLRequestConfig
{
    std::optional<QString> version;  // the plug-in version, sent in the app header
    std::optional<QString> platform; // the platform name, sent in the app header
    std::optional<QString> domain;   // the service's root address, without an API path
    std::optional<QString> baseUrl;  // the API root; always rebuilt from domain and mode
    std::optional<QString> token;    // the signed-in user's bearer token
};
