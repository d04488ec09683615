/*
 * Builds the upload service and then the uploader on top of the base fixture's `api`, and releases
 * them in reverse order before the base is torn down.
 */
#pragma once

// The fake workspace server with the share program's uploader pointed at it through the account
// store.

#include "ShareStoreFixture.h"

#include "share-extension/ShareUploader.h"

#include "services/ServerConfig.h"
#include "services/upload/UploadService.h"
#include "support/routes/ServiceTestFixture.h"

namespace tarvik::share::test {

using services::test::finish;

class ShareServerFixture : public services::test::ServiceFixture {
  protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        // The base set-up has to run first, since the server's address is read here. Tests that
        // need another address overwrite this setting afterwards.
        accounts.shared->setText(services::ServerConfig::activeServerKey, server.baseUrl().toString());
        uploads = std::make_unique<services::UploadService>(*api);
        uploader = std::make_unique<ShareUploader>(*api, *uploads, *accounts.store);
    }
    void TearDown() override {
        uploader.reset();
        uploads.reset();
        ServiceFixture::TearDown();
    }
    // Lets a test count and inspect the job requests the server received.
    QList<tarvik::testing::Request> jobRequests() const {
        return server.requestsTo("POST", QStringLiteral("/v1/responses"));
    }

    ShareStore accounts;
    std::unique_ptr<services::UploadService> uploads;
    std::unique_ptr<ShareUploader> uploader;
};

} // namespace tarvik::share::test
