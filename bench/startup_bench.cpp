// SPDX-License-Identifier: GPL-3.0-or-later
// `bxw check` as the user runs it (a process, start-up included) against a bare expat parse of
// the same bytes in this process, for designs of 1,000, 10,000 and 100,000 objects. The runs are
// interleaved and their medians compared, so that both sides share the machine's noise; the
// ratio is what counts. Each --bxw PATH adds a build to compare (the one of this build by
// default), so that before and after are measured in one run.
//
//   startup_bench [--bxw PATH]... [--runs N]
#include <expat.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_design.h"
#include "bench_files.h"
#include "xml/xml_export.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void XMLCALL CountStart(void* user, const XML_Char*, const XML_Char**) {
  ++*static_cast<int*>(user);
}

// Reads the file and parses it, counting elements: the least any import can do.
double ExpatSeconds(const QString& path) {
  const auto start = Clock::now();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = file.readAll();
  XML_Parser parser = XML_ParserCreate(nullptr);
  int elements = 0;
  XML_SetUserData(parser, &elements);
  XML_SetStartElementHandler(parser, CountStart);
  const bool ok =
      XML_Parse(parser, bytes.constData(), static_cast<int>(bytes.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return ok && elements > 0 ? seconds : -1;
}

struct Options {
  std::vector<std::string> builds;
  int runs = 15;
};

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--bxw") == 0)
      o.builds.push_back(argv[++i]);
    else if (std::strcmp(argv[i], "--runs") == 0)
      o.runs = std::max(1, std::atoi(argv[++i]));
  }
  if (o.builds.empty()) o.builds.push_back(BXW_PATH);
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  QTemporaryDir dir;
  if (!dir.isValid()) return 2;
  std::printf("%-8s %-40s %12s %12s %8s\n", "objects", "bxw", "check ms", "expat ms", "ratio");
  for (int objects : {1000, 10000, 100000}) {
    bxw::ClassSchema schema;
    const QString path = dir.filePath(QStringLiteral("d%1.xml").arg(objects));
    const auto design = bxw::bench::BuildLargeDesign(objects);
    if (!bxw::bench::WriteFile(path, bxw::DesignFileBytes(*design, schema))) return 2;
    std::vector<std::vector<double>> checks(o.builds.size());
    std::vector<double> expat;
    for (int run = 0; run < o.runs; ++run) {
      expat.push_back(ExpatSeconds(path));
      for (size_t b = 0; b < o.builds.size(); ++b) {
        const auto child = bxw::bench::RunChild({o.builds[b], "check", path.toStdString()}, 120);
        checks[b].push_back(child.status == 0 || child.status == 1 ? child.seconds : 1e9);
      }
    }
    const double base = Median(expat);
    for (size_t b = 0; b < o.builds.size(); ++b) {
      const double check = Median(checks[b]);
      std::printf("%-8d %-40s %12.2f %12.2f %8.2f\n", objects, o.builds[b].c_str(), check * 1e3,
                  base * 1e3, check / base);
    }
  }
  return 0;
}
