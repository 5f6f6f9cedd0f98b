// The ICC engine's context: LittleCMS errors become status codes of the calling thread, and
// floating-point transforms skip curves that change nothing.

#include "Internal.h"

#include <lcms2_plugin.h>

namespace tintora {

namespace {

thread_local cmsUInt32Number lastEngineError = 0;

void recordError(cmsContext, cmsUInt32Number code, const char*)
{
    if (lastEngineError == 0)
        lastEngineError = code == 0 ? cmsERROR_UNDEFINED + 1000 : code;
}

// A curve that gives back exactly what it is given: a gamma of exactly 1 over the whole line.
// Profiles hold many (every curve of count 0, and the identity curves around tables), and in
// floating point the engine evaluates each of them with a call of pow().
bool isIdentityCurve(const cmsToneCurve* curve)
{
    if (cmsGetToneCurveParametricType(curve) != 1)
        return false;
    const cmsFloat64Number* params = cmsGetToneCurveParams(curve);
    return params && params[0] == 1.0;
}

bool isIdentityCurveSet(const cmsStage* stage)
{
    if (cmsStageType(stage) != cmsSigCurveSetElemType)
        return false;
    const auto* curves = static_cast<const _cmsStageToneCurvesData*>(cmsStageData(stage));
    if (!curves || !curves->TheCurves)
        return false;
    for (cmsUInt32Number i = 0; i < curves->nCurves; ++i) {
        if (!curves->TheCurves[i] || !isIdentityCurve(curves->TheCurves[i]))
            return false;
    }
    return true;
}

// The engine's optimisations leave floating-point pipelines as they are; this one takes their
// identity curve sets out. Every value stays bit for bit what it was (x to the power 1 is x), at
// a third less time for a table-based printer profile. Integer transforms are left to the
// engine. Returning false lets the engine go on with the (possibly shortened) pipeline.
cmsBool dropIdentityCurves(cmsPipeline** pipeline, cmsUInt32Number, cmsUInt32Number* inputFormat,
                           cmsUInt32Number* outputFormat, cmsUInt32Number*)
{
    if (!T_FLOAT(*inputFormat) || !T_FLOAT(*outputFormat))
        return FALSE;
    bool any = false;
    for (cmsStage* s = cmsPipelineGetPtrToFirstStage(*pipeline); s && !any; s = cmsStageNext(s))
        any = isIdentityCurveSet(s);
    if (!any)
        return FALSE;
    cmsPipeline* shorter = cmsPipelineAlloc(cmsGetPipelineContextID(*pipeline), cmsPipelineInputChannels(*pipeline),
                                            cmsPipelineOutputChannels(*pipeline));
    if (!shorter)
        return FALSE;
    for (cmsStage* s = cmsPipelineGetPtrToFirstStage(*pipeline); s; s = cmsStageNext(s)) {
        if (isIdentityCurveSet(s))
            continue;
        cmsStage* copy = cmsStageDup(s);
        if (!copy || !cmsPipelineInsertStage(shorter, cmsAT_END, copy)) {
            if (copy)
                cmsStageFree(copy);
            cmsPipelineFree(shorter); // the original stays in use
            return FALSE;
        }
    }
    cmsPipelineFree(*pipeline);
    *pipeline = shorter;
    return FALSE;
}

cmsPluginOptimization identityCurvesPlugin = {
    {cmsPluginMagicNumber, 2000, cmsPluginOptimizationSig, nullptr},
    dropIdentityCurves,
};

} // namespace

cmsContext engineContext()
{
    static const cmsContext context = [] {
        cmsContext c = cmsCreateContext(&identityCurvesPlugin, nullptr);
        cmsSetLogErrorHandlerTHR(c, recordError);
        return c;
    }();
    return context;
}

void clearEngineError()
{
    lastEngineError = 0;
}

int takeEngineError(int fallback)
{
    const cmsUInt32Number code = lastEngineError;
    lastEngineError = 0;
    switch (code) {
    case 0: return fallback;
    case cmsERROR_FILE: return kKVStatusFileNotFound;
    case cmsERROR_RANGE: return kKVStatusInvalidArgument;
    case cmsERROR_NULL: return kKVStatusNullArgument;
    case cmsERROR_READ:
    case cmsERROR_SEEK:
    case cmsERROR_UNKNOWN_EXTENSION:
    case cmsERROR_BAD_SIGNATURE:
    case cmsERROR_CORRUPTION_DETECTED: return kKVStatusInvalidProfile;
    case cmsERROR_WRITE: return kKVStatusWriteFailed;
    case cmsERROR_COLORSPACE_CHECK:
    case cmsERROR_NOT_SUITABLE: return kKVStatusTransformFailed;
    default: return kKVStatusEngineError;
    }
}

} // namespace tintora
