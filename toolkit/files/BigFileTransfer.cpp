#include "toolkit/files/BigFileTransfer.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/MainThreadQueue.h"
#include "engine/io/SafePath.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflection.h"

namespace toolkit {

ENGINE_REGISTER(BigFileTransfer, "EngineUtils.BigFileTransfer") {}

namespace fs = std::filesystem;

namespace {

struct PendingWrite {
    std::vector<std::uint8_t> data;
    BigFileTransfer::OnWriteComplete callback;
};

struct Worker {
    std::jthread thread;
    bool running = false;  // false once it found its file's queue empty; then only joining is left
};

struct CompletedFlag {
    bool completed = false;
    int watchers = 0;  // unload routines still to see it
};

// Shared by the main thread and the workers, every access under the one mutex. Tables are keyed
// by the resolved file path, so two spellings of one file queue behind each other.
struct Pools {
    std::mutex mutex;
    std::map<std::string, std::deque<PendingWrite>> dataPool;
    std::map<std::string, Worker> threadPool;
    std::map<std::string, CompletedFlag> completedFlagPool;
};

// Replaced on every engine reset, so work of an ended world never reports into the next one.
// Never destroyed: a worker still running at exit must not meet destroyed pools.
std::shared_ptr<Pools>& Current() {
    static auto* current = new std::shared_ptr<Pools>(std::make_shared<Pools>());
    return *current;
}

struct WriteResult {
    bool written = false;
    std::string error;
};

// Written beside the target and renamed over it, so nobody ever reads half a file. Nothing
// here logs: workers leave logging to the main thread.
WriteResult WriteWhole(const fs::path& target, const std::vector<std::uint8_t>& data) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) return {false, "cannot create its folder: " + ec.message()};
    fs::path temporary = target.parent_path() / ("." + target.filename().string() + ".writing");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return {false, "cannot open it for writing"};
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temporary, ec);
            return {false, "cannot write it"};
        }
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        std::string error = "cannot replace it: " + ec.message();
        fs::remove(temporary, ec);
        return {false, error};
    }
    return {true, {}};
}

void Report(const std::shared_ptr<Pools>& pools, BigFileTransfer::OnWriteComplete callback, std::string file,
            WriteResult result) {
    engine::MainThreadQueue::Post([pools, callback = std::move(callback), file = std::move(file),
                                   result = std::move(result)] {
        if (pools != Current()) return;
        if (!result.written) {
            engine::Log::Error("BigFileTransfer: " + file + ": " + result.error);
            engine::Log::Error("Data Not Saved");
        } else if (BigFileTransfer::log) {
            engine::Log::Message("data saved!- used threading for path: " + file);
        }
        if (callback) callback(result.written);
    });
}

// The worker of one file: writes its queue in order until it finds it empty.
void SaveDataTaskThreaded(std::shared_ptr<Pools> pools, std::string file) {
    while (true) {
        PendingWrite write;
        {
            std::lock_guard lock(pools->mutex);
            auto queue = pools->dataPool.find(file);
            if (queue == pools->dataPool.end() || queue->second.empty()) {
                if (queue != pools->dataPool.end()) pools->dataPool.erase(queue);
                auto flag = pools->completedFlagPool.find(file);
                if (flag != pools->completedFlagPool.end()) {
                    if (flag->second.watchers > 0) flag->second.completed = true;
                    else pools->completedFlagPool.erase(flag);
                }
                pools->threadPool[file].running = false;
                break;
            }
            write = std::move(queue->second.front());
            queue->second.pop_front();
        }
        WriteResult result = WriteWhole(file, write.data);
        write.data = {};  // the next write of a big queue need not wait beside this one's bytes
        Report(pools, std::move(write.callback), file, std::move(result));
    }
    // The main thread joins the finished worker; a worker cannot join itself.
    engine::MainThreadQueue::Post([pools, file] {
        std::jthread finished;
        std::lock_guard lock(pools->mutex);
        auto worker = pools->threadPool.find(file);
        if (worker == pools->threadPool.end() || worker->second.running) return;
        finished = std::move(worker->second.thread);
        pools->threadPool.erase(worker);
        // finished is joined after the lock is released: it is declared first, so destroyed last.
    });
}

// False when no thread could be started; the caller holds the lock.
bool SaveDataThreaded(const std::shared_ptr<Pools>& pools, const std::string& file, std::jthread& finished) {
    Worker& worker = pools->threadPool[file];
    if (worker.running) return true;  // it takes the new write from the queue
    finished = std::move(worker.thread);
    try {
        worker.thread = std::jthread(SaveDataTaskThreaded, pools, file);
    } catch (const std::system_error&) {
        return false;
    }
    worker.running = true;
    return true;
}

// Relative paths are joined to the data folder; absolute ones must lie inside it.
std::optional<fs::path> InsideDataFolder(const std::string& savePath) {
    fs::path root = engine::Files::PersistentDataPath();
    fs::path path(savePath);
    if (!path.is_absolute()) return engine::SafePath::Join(root, savePath);
    std::error_code ec;
    fs::path relative = path.lexically_normal().lexically_relative(fs::absolute(root, ec).lexically_normal());
    if (ec || relative.empty()) return std::nullopt;
    return engine::SafePath::Join(root, relative.string());
}

const bool kResetHook = (engine::Engine::AddResetHook([] {
    auto ended = std::exchange(Current(), std::make_shared<Pools>());
    std::vector<std::jthread> workers;
    {
        std::lock_guard lock(ended->mutex);
        for (auto& [file, worker] : ended->threadPool) workers.push_back(std::move(worker.thread));
    }
    workers.clear();  // joins them: no worker outlives its world
    BigFileTransfer::instance = {};
}), true);

}  // namespace

void BigFileTransfer::WriteAllBytesAsync(std::vector<std::uint8_t> data, const std::string& savePath,
                                         OnWriteComplete callback) {
    if (log) engine::Log::Message("save path API start: " + savePath);
    auto pools = Current();
    auto target = InsideDataFolder(savePath);
    if (!target) {
        engine::Log::Error("BigFileTransfer: refusing a path outside the data folder: " + savePath);
        engine::MainThreadQueue::Post([pools, callback = std::move(callback)] {
            if (pools == Current() && callback) callback(false);
        });
        return;
    }
    std::string file = target->string();
    bool watched = static_cast<bool>(instance);
    std::jthread finished;  // a worker that had just ended; joined below, outside the lock
    {
        std::lock_guard lock(pools->mutex);
        auto& queue = pools->dataPool[file];
        queue.push_back({std::move(data), std::move(callback)});
        if (!SaveDataThreaded(pools, file, finished)) {
            // No worker means this file's queue is this write alone: hand it back as failed.
            PendingWrite refused = std::move(queue.back());
            pools->dataPool.erase(file);
            Report(pools, std::move(refused.callback), file, {false, "no thread to write it on"});
            return;
        }
        CompletedFlag& flag = pools->completedFlagPool[file];
        flag.completed = false;
        if (watched) ++flag.watchers;
    }
    if (!watched) return;
    if (engine::Routines::Start(instance.Get(), instance->NowCheckForResourceUnload(file)).IsNone()) {
        std::lock_guard lock(pools->mutex);
        auto flag = pools->completedFlagPool.find(file);
        if (flag != pools->completedFlagPool.end() && --flag->second.watchers <= 0 && flag->second.completed)
            pools->completedFlagPool.erase(flag);
    }
}

void BigFileTransfer::OnCreate() {
    if (!engine::Object::Find("BigFileTransfer1")) {
        object().KeepAcrossLoads();
        object().SetName("BigFileTransfer1");
    }
    instance = engine::RefTo(this);
}

engine::Routine BigFileTransfer::NowCheckForResourceUnload(std::string file) {
    co_await engine::NextFrame();
    while (true) {
        bool found = false;
        bool completed = false;
        {
            auto pools = Current();
            std::lock_guard lock(pools->mutex);
            auto flag = pools->completedFlagPool.find(file);
            found = flag != pools->completedFlagPool.end();
            if (found && flag->second.completed) {
                completed = true;
                if (--flag->second.watchers <= 0) pools->completedFlagPool.erase(flag);
            }
        }
        if (!found) {
            if (log) engine::Log::Error("could not find the flag in the pool!");
            co_return;
        }
        if (completed) {
            engine::Assets::UnloadUnused();
            co_return;
        }
        co_await engine::NextFrame();
    }
}

}  // namespace toolkit
