#include "frame/ProgramData.h"

#include "frame/PrinterFailure.h"

namespace kw::frame {

ProgramData::ProgramData(ProgramContext& context)
    : ctx(context),
      kit(context.fs, context.locks, indexkit::IndexKitOptions{context.settings.syncIndexes}),
      kitPort(kit),
      index(indexVars, kitPort, context.screen, context.network, context.files),
      customers(customerState, context.shared.FileTable, paths, index, context.files,
                context.network, context.screen),
      printer(context.printer,
              [&context](const std::string& message) { EndPrintRun(context, message); }) {
    // The programs keep record numbers to 32766: the kit refuses a greater
    // one before it changes the index.
    kit.SetRecordLimit(data::kIdxRecordLimit);
}

}  // namespace kw::frame
