#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace server {

// A fixed number of threads taking jobs from a bounded queue. A full queue refuses the job at once
// (the caller answers "busy") instead of letting waits grow without end.
class WorkerPool {
 public:
  WorkerPool(std::string name, int threads, size_t queueLimit);
  // Finishes the jobs under way; the queued ones are dropped unrun.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // False when the queue is full.
  bool TrySubmit(std::function<void()> job);

  const std::string& Name() const { return name_; }
  size_t Queued() const;
  int Busy() const;
  int Threads() const { return static_cast<int>(threads_.size()); }
  size_t QueueLimit() const { return queueLimit_; }

 private:
  void Work();

  std::string name_;
  size_t queueLimit_;
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
  int busy_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace server
