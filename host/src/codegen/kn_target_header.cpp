/*
 * Supplies, as one C string, the header that carries a generated program's schedule. krStartRun
 * takes the program's task table and finds the first discrete hits; in each step krBeginStep then
 * sets the hit flags, krEndStep moves passed hits on, and krNextStepTime gives the earliest hit
 * still ahead. They share the static krRtm, whose time they read but, after krStartRun, do not
 * advance: that is left to the program. krBeginStep has to run before krEndStep at the same time,
 * since krEndStep overwrites the nextHit from which the flags are taken. Only the first krFail
 * prints; later ones just leave failed set.
 */
#include "codegen/kn_target_header.h"

// Every step below is the host's simulation loop (src/sim/kr_simulation.cpp) written again
// with the same operations in the same order; a change there must be made here too, and the
// generated-program tests compare the two bit for bit.
const char* knTargetHeaderText()
{
    // In this raw string backslashes reach the header as they stand, and a closing parenthesis
    // followed by a double quote would end the text early. Discrete hits are computed as offset +
    // n * period, not by repeated addition, so rounding does not pile up: with period 0.1, offset
    // 0 and start 0.25, ceil(2.5) gives n = 3 and a first hit at 0.3. When nothing lies ahead,
    // krNextStepTime returns HUGE_VAL. The longest number takes 5 + 13 + 6 = 24 characters (sign
    // and "0x1.", mantissa digits, "p-1022"); a blank and the line end make the 26 that krLogRow
    // keeps free.
    return R"(/* The Korrin code generator's target: the schedule of the host's simulation loop. */
#ifndef KORRIN_TARGET_H
#define KORRIN_TARGET_H

#include <float.h>
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

/* One entry of the model's sample-time table; task k runs sample time k. */
enum { KR_TS_CONTINUOUS = 0, KR_TS_DISCRETE = 1, KR_TS_VARIABLE = 2 };
typedef struct {
    int kind;
    double period;
    double offset;
    double hitCount; /* discrete: index n of the next hit */
    double nextHit;  /* discrete: offset + n * period; variable: the time last asked for */
    char hit;        /* in the current step */
} KrTask;

typedef struct {
    KrTask* tasks;
    int numTasks;
    double time; /* of the current step */
    double stopTime;
    int failed;
} KrRtm;

static KrRtm krRtm;

/* Hits this close to a step's time belong to the step. */
static inline double krHitTolerance(double t)
{
    const double a = fabs(t);
    return 128.0 * DBL_EPSILON * (1.0 < a ? a : 1.0);
}

static inline void krFail(const char* identifier, const char* message)
{
    if (!krRtm.failed)
        fprintf(stderr, "%s: %s (at time %.17g)\n", identifier, message, krRtm.time);
    krRtm.failed = 1;
}

static inline void krStartRun(KrTask* tasks, int numTasks, double startTime, double stopTime)
{
    int k;
    krRtm.tasks = tasks;
    krRtm.numTasks = numTasks;
    krRtm.time = startTime;
    krRtm.stopTime = stopTime;
    krRtm.failed = 0;
    for (k = 0; k < numTasks; ++k) {
        KrTask* st = &tasks[k];
        double n = 0.0;
        if (st->kind == KR_TS_DISCRETE) {
            n = ceil((startTime - st->offset) / st->period);
            if (st->offset + (n - 1.0) * st->period >= startTime - krHitTolerance(startTime))
                n -= 1.0;
        }
        st->hitCount = n;
        st->nextHit = st->kind == KR_TS_VARIABLE ? startTime : st->offset + n * st->period;
        st->hit = 0;
    }
}

static inline void krBeginStep(void)
{
    const double due = krRtm.time + krHitTolerance(krRtm.time);
    int k;
    for (k = 0; k < krRtm.numTasks; ++k) {
        KrTask* st = &krRtm.tasks[k];
        if (st->kind == KR_TS_CONTINUOUS) {
            st->hit = 1;
        } else {
            st->hit = st->nextHit <= due;
            /* A variable hit is used up when taken; its block asks again for the next one. */
            if (st->hit && st->kind == KR_TS_VARIABLE)
                st->nextHit = HUGE_VAL;
        }
    }
}

static inline void krEndStep(void)
{
    const double due = krRtm.time + krHitTolerance(krRtm.time);
    int k;
    for (k = 0; k < krRtm.numTasks; ++k) {
        KrTask* st = &krRtm.tasks[k];
        double jump;
        if (st->kind != KR_TS_DISCRETE || st->nextHit > due)
            continue;
        if (st->period <= krHitTolerance(krRtm.time)) {
            krFail("Korrin:InvalidSampleTime", "A sample time is too small for the simulation time.");
            return;
        }
        jump = floor((due - st->offset) / st->period) + 1.0;
        st->hitCount = st->hitCount + 1.0 < jump ? jump : st->hitCount + 1.0;
        st->nextHit = st->offset + st->hitCount * st->period;
        if (st->nextHit <= due) {
            st->hitCount += 1.0;
            st->nextHit = st->offset + st->hitCount * st->period;
        }
    }
}

static inline double krNextStepTime(void)
{
    double next = HUGE_VAL;
    int k;
    for (k = 0; k < krRtm.numTasks; ++k) {
        const KrTask* st = &krRtm.tasks[k];
        if (st->kind != KR_TS_CONTINUOUS && st->nextHit > krRtm.time && st->nextHit < next)
            next = st->nextHit;
    }
    return next;
}

/* Target-language functions */

/* A task out of the table counts as hit, as the host's sample-hit rule has it. */
static inline char LibIsSampleHit(int32_t task)
{
    return task < 0 || task >= krRtm.numTasks || krRtm.tasks[task].hit;
}

static inline void RTMSetVarNextHitTimeTNextMin(int32_t task, double t)
{
    if (task < 0 || task >= krRtm.numTasks || krRtm.tasks[task].kind != KR_TS_VARIABLE) {
        krFail("Korrin:InvalidTask", "A next hit time was set for a task that is not variable.");
        return;
    }
    if (t != t) {
        krFail("Korrin:InvalidNextHitTime", "The next variable hit time is not a number.");
        return;
    }
    if (t < krRtm.tasks[task].nextHit)
        krRtm.tasks[task].nextHit = t;
}

#ifdef KR_TARGET_HX_XRUN
static inline void hxReactivePortOutputCode(double handle, uint32_t port)
{
    (void)hxInputUpdate(handle, (int)port);
}
#endif

#ifdef KR_TARGET_HX_TABLES
/* The program has the ten tables of its one discrete-event subgraph; those the run-time does
   not read are named here too, so that none is an unused variable. */
static inline void hxRuntimeSetupCode(const char* subgraph)
{
    (void)subgraph;
    (void)numOfElem_myRTGatewayNode;
    (void)myRTGatewayNode;
    (void)numOfElem_myBParams;
    (void)numOfElem_myInHxConn;
    (void)numOfElem_myOutHxConn;
    (void)numOfElem_myInKrConn;
    (void)numOfElem_myOutKrConn;
    (void)numOfElem_myAttributeDef;
    (void)myAttributeDef;
    (void)numOfElem_myDesDataInfo;
    (void)myDesDataInfo;
    (void)numOfElem_myDesDataDims;
    (void)myDesDataDims;
    hxRTSetup(0, 0, (int)numOfElem_myRTHxNode, myRTHxNode, (void*)myBParams, myInHxConn, myOutHxConn, myInKrConn,
              myOutKrConn);
}
#endif

/* Printing: texts with the code generator's escapes, numbers exactly (hexadecimal). */

static inline void krPrintText(const char* text, size_t length)
{
    size_t i;
    putchar('"');
    for (i = 0; i < length; ++i) {
        const unsigned char c = (unsigned char)text[i];
        if (c == '\\' || c == '"' || c == '?')
            printf("\\%c", c);
        else if (c >= 0x20 && c < 0x7f)
            putchar(c);
        else
            printf("\\%03o", c);
    }
    putchar('"');
}

static inline void krPrintHeader(const char* model, size_t modelLength, const char* const* loggers,
                                 const size_t* lengths, int numLoggers)
{
    int k;
    printf("model ");
    krPrintText(model, modelLength);
    putchar('\n');
    for (k = 0; k < numLoggers; ++k) {
        printf("logger %d ", k);
        krPrintText(loggers[k], lengths[k]);
        putchar('\n');
    }
}

/* A count in decimal; returns the end of the text. */
static inline char* krWriteCount(char* at, unsigned value)
{
    char reversed[12];
    int n = 0;
    do {
        reversed[n++] = (char)('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0)
        *at++ = reversed[--n];
    return at;
}

/* A number as %a writes it ("-0x1.8p+3", "0x0p+0", "inf", "nan"), without printf's cost: logged
   rows are nearly all a program prints. Returns the end of the text, at most 24 characters. */
static inline char* krWriteNumber(char* at, double value)
{
    static const char digits[] = "0123456789abcdef";
    uint64_t bits;
    uint64_t mantissa;
    int exponent;
    memcpy(&bits, &value, sizeof bits);
    if (bits >> 63)
        *at++ = '-';
    exponent = (int)((bits >> 52) & 0x7ff);
    mantissa = bits & 0xfffffffffffffULL;
    if (exponent == 0x7ff) {
        memcpy(at, mantissa != 0 ? "nan" : "inf", 3);
        return at + 3;
    }
    *at++ = '0';
    *at++ = 'x';
    *at++ = exponent != 0 ? '1' : '0';
    if (mantissa != 0) {
        *at++ = '.';
        while (mantissa != 0) {
            *at++ = digits[(mantissa >> 48) & 0xf];
            mantissa = (mantissa << 4) & 0xfffffffffffffULL;
        }
    }
    exponent = exponent != 0 ? exponent - 1023 : ((bits & 0xfffffffffffffULL) != 0 ? -1022 : 0);
    *at++ = 'p';
    *at++ = exponent < 0 ? '-' : '+';
    return krWriteCount(at, (unsigned)(exponent < 0 ? -exponent : exponent));
}

/* A row in one write while it fits the buffer: numbers of the logger, the time, the values. */
static inline void krLogRow(int logger, const double* values, int count)
{
    enum { KR_ROW_TEXT = 1024, KR_NUMBER_TEXT = 26 }; /* a blank, a number, the line end */
    char text[KR_ROW_TEXT];
    char* at = krWriteCount(text, (unsigned)logger);
    int i;
    *at++ = ' ';
    at = krWriteNumber(at, krRtm.time);
    for (i = 0; i < count; ++i) {
        if (text + KR_ROW_TEXT - at < KR_NUMBER_TEXT) {
            fwrite(text, 1, (size_t)(at - text), stdout);
            at = text;
        }
        *at++ = ' ';
        at = krWriteNumber(at, values[i]);
    }
    *at++ = '\n';
    fwrite(text, 1, (size_t)(at - text), stdout);
}

#endif
)";
}
