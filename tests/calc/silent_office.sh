#!/bin/sh
# An office launcher that starts and never answers: the live office must give up.
while :; do sleep 1; done
