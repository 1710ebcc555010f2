/*
 * Counts answered requests and their latencies, and writes the totals as text. Observe and Render
 * take the same mutex, so a rendering never shows a request half recorded. Sample touches no
 * shared state, which lets Render call it with the lock held.
 */
#include "server/Metrics.hpp"

#include <cstdio>

namespace server {
namespace {

// 17 significant digits bring a finite double back exactly; the price is that 0.1 reads
// 0.10000000000000001, in the bucket bounds too.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// A label value with its backslashes, quotes and line breaks escaped.
std::string Quoted(const std::string& value) {
  std::string out = "\"";
  for (char c : value) {
    if (c == '\\' || c == '"') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

}  // namespace

void Metrics::Observe(const std::string& route, int status, double seconds) {
  std::lock_guard lock(mutex_);
  ++requests_[{route, status}];
  Latency& latency = latencies_[route];
  // Buckets are cumulative: 0.03 s adds to the seven bounds from 0.05 to 10. Above 10 s no bucket
  // grows, and the request shows only in +Inf, the sum and the count.
  for (size_t i = 0; i < kBuckets.size(); ++i)
    if (seconds <= kBuckets[i]) ++latency.below[i];
  ++latency.count;
  latency.sum += seconds;
}

void Metrics::Sample(std::string& out, const std::string& name, const std::string& labels, double value,
                     const char* help, const char* type) {
  if (help) out += "# HELP " + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
  out += name;
  if (!labels.empty()) out += "{" + labels + "}";
  out += " " + Number(value) + "\n";
}

std::string Metrics::Render() const {
  std::lock_guard lock(mutex_);
  std::string out;
  const char* help = "Requests answered, by route and status.";
  for (const auto& [key, count] : requests_) {
    Sample(out, "orbalune_http_requests_total", "route=" + Quoted(key.first) + ",status=\"" + std::to_string(key.second) + "\"",
           static_cast<double>(count), help, "counter");
    // HELP and TYPE may stand only once per metric, so the first series alone carries them.
    help = nullptr;
  }
  // The header names the bare metric while its samples add _bucket, _sum and _count, so Sample
  // cannot write it.
  const std::string latency = "orbalune_http_request_duration_seconds";
  if (!latencies_.empty())
    out += "# HELP " + latency + " Time from a request's headers to its answer, by route.\n# TYPE " + latency +
           " histogram\n";
  for (const auto& [route, series] : latencies_) {
    const std::string label = "route=" + Quoted(route);
    for (size_t i = 0; i < kBuckets.size(); ++i)
      Sample(out, latency + "_bucket", label + ",le=\"" + Number(kBuckets[i]) + "\"", static_cast<double>(series.below[i]));
    Sample(out, latency + "_bucket", label + ",le=\"+Inf\"", static_cast<double>(series.count));
    Sample(out, latency + "_sum", label, series.sum);
    Sample(out, latency + "_count", label, static_cast<double>(series.count));
  }
  return out;
}

}  // namespace server
