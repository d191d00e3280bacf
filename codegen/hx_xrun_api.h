/* The run-time of a generated discrete-event subgraph, as the generated model calls it. Every
   function reaches the one subgraph of the program. None lets an error out: a failure is
   printed on standard error ("identifier: message") and latched, and hxOutput answers
   non-zero from then on, so that the program can stop. */
#ifndef HX_XRUN_API_H
#define HX_XRUN_API_H

#include "hx_cg_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Rebuilds the subgraph from the tables of its generated file; an empty table is null. The
   first two arguments are the target's and are not used. */
void hxRTSetup(int target, void* targetData, int numNodes, RTHxNode* nodes, const char** params,
               InHxConn* inHxConn, OutHxConn* outHxConn, InKrConn* inKrConn, OutKrConn* outKrConn);
/* Before hxInitialize. The first registration of a (block, port) stays in force. */
void hxRegisterOutputPort(void* buffer, void (*notifier)(void), double block, int port);
void hxRegisterInputPort(void* buffer, double block, int port);
void hxInitialize(void);
/* The time of the hit about to run: before the hit's input updates, so that the events they
   schedule are due at this time, as in host simulation. */
void hxSetTime(double t);
/* Bracket the first input values: between them hxInputUpdate only records values. */
void hxIvSetup(unsigned int unused);
void hxIV(unsigned int unused, char* isFirstHit);
/* Always an empty text. */
const char* hxInputUpdate(double block, int port);
/* Runs every event due by t and writes the next event time (+infinity when none, and also
   after a failure); 0, or non-zero once any call of the run-time has failed. */
int hxOutput(double t, double* nextTime);
void hxTerminate(void);

#ifdef __cplusplus
}
#endif

#endif
