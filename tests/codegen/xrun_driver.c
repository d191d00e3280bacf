/* Plays the generated model around one serialized subgraph ("subgraph.c", found on the
   include path): registers a buffer for the peer port of every gateway, sets the subgraph up
   and steps it as the host steps a subgraph block, from time 0 to the stop time: at the first
   hit, at every hit of an input and at every next event time the run-time asks for. Each
   step prints a row: the time and every output gateway's value.

   Usage: xrun_driver STOP [INPUTS], where INPUTS has one line per input hit: the time, then
   one value per input gateway. */
#include "hx_xrun_api.h"

#include "subgraph.c"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_GATEWAYS 16
#define MAX_HITS 4096

static double inputs[MAX_GATEWAYS];
static double outputs[MAX_GATEWAYS];
static const RTGatewayNode* inputGateways[MAX_GATEWAYS];
static size_t numInputs;
static size_t numOutputs;
static double hitTimes[MAX_HITS];
static double hitValues[MAX_HITS][MAX_GATEWAYS];
static size_t numHits;

/* Outputs are read at every step; a generated model would pass the value on here. */
static void Notify(void) {}

static void RegisterGatewayPeers(void)
{
    size_t g;
    for (g = 0; g < numOfElem_myRTGatewayNode; ++g) {
        const RTGatewayNode* gateway = &myRTGatewayNode[g];
        if (strcmp(gateway->GW_BLK_TYPE, "KR2HXGateway") == 0) {
            hxRegisterInputPort(&inputs[numInputs], gateway->CONN_BLK_ID, gateway->CONN_BLK_PRT);
            inputGateways[numInputs++] = gateway;
        } else {
            hxRegisterOutputPort(&outputs[numOutputs++], Notify, gateway->CONN_BLK_ID,
                                 gateway->CONN_BLK_PRT);
        }
    }
}

static int ReadHits(const char* path)
{
    FILE* file = fopen(path, "r");
    if (file == NULL)
        return 0;
    while (numHits < MAX_HITS && fscanf(file, "%lf", &hitTimes[numHits]) == 1) {
        size_t i;
        for (i = 0; i < numInputs; ++i)
            if (fscanf(file, "%lf", &hitValues[numHits][i]) != 1)
                break;
        ++numHits;
    }
    fclose(file);
    return 1;
}

static void UpdateInputs(void)
{
    size_t i;
    for (i = 0; i < numInputs; ++i)
        hxInputUpdate(inputGateways[i]->CONN_BLK_ID, inputGateways[i]->CONN_BLK_PRT);
}

int main(int argc, char** argv)
{
    const double stop = argc > 1 ? atof(argv[1]) : 10.0;
    char isFirstHit = 1;
    size_t nextHit = 0;
    double t = 0.0;
    int failed = 0;

    RegisterGatewayPeers();
    if (argc > 2 && !ReadHits(argv[2]))
        return 2;
    hxRTSetup(0, NULL, (int)numOfElem_myRTHxNode, myRTHxNode, (const char**)myBParams,
              myInHxConn, myOutHxConn, myInKrConn, myOutKrConn);
    hxInitialize();
    for (;;) {
        double next = INFINITY;
        size_t o;
        const int inputHit = nextHit < numHits && hitTimes[nextHit] == t;
        if (inputHit)
            memcpy(inputs, hitValues[nextHit++], sizeof inputs);
        if (isFirstHit) {
            hxIvSetup(1U);
            UpdateInputs();
            hxIV(1U, &isFirstHit);
        }
        if (inputHit)
            UpdateInputs();
        if (hxOutput(t, &next) != 0) {
            failed = 1;
            break;
        }
        printf("%.17g", t);
        for (o = 0; o < numOutputs; ++o)
            printf(" %.17g", outputs[o]);
        printf("\n");
        if (t >= stop)
            break;
        if (nextHit < numHits && hitTimes[nextHit] < next)
            next = hitTimes[nextHit];
        if (next > stop)
            next = stop;
        t = next;
    }
    hxTerminate();
    return failed;
}
