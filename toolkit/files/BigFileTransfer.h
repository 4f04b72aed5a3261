#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Routine.h"

namespace toolkit {

// Writes large byte arrays to files in the data folder on worker threads. Writes to one file run
// one after another in the order they were asked for, each replacing the file whole; writes to
// different files run at once. Every write is reported on the main thread.
class BigFileTransfer : public engine::Component {
    ENGINE_REFLECT(BigFileTransfer);

public:
    // true: written; false: nothing was written (refused path or a failed write).
    using OnWriteComplete = std::function<void(bool)>;

    // The last one created.
    static inline engine::Ref<BigFileTransfer> instance;
    // Diagnostic lines; read by the workers too.
    static inline std::atomic<bool> log{false};

    // savePath is relative to the data folder, or absolute inside it; a path that would leave it
    // is refused and logged. The callback runs on the main thread at the start of a later frame,
    // in the order the writes finish. With an instance, unused assets are released once the
    // file's writes are done.
    static void WriteAllBytesAsync(std::vector<std::uint8_t> data, const std::string& savePath,
                                   OnWriteComplete callback);

    void OnCreate() override;

private:
    // Once the file's writes are all done, releases the assets nothing holds any more.
    engine::Routine NowCheckForResourceUnload(std::string file);
};

}  // namespace toolkit
