# The shapes of poll the benchmarks measure, sourced by bench/shapes.sh and
# bench/instructions.sh: "NAME|LOGS LINES CHARACTERS VOTES [make_poll options]".
shapes=(
  "large|200 5000 500 2000"
  "consecutive keys|200 5000 500 2000 --keys=consecutive"
  "keys of random length|200 5000 500 2000 --keys=random-length"
  "votes in key order|200 5000 500 2000 --votes-in-key-order"
  "few big logs (5 x 30,000)|5 30000 500 2000"
  "many small logs (5,000 x 200)|5000 200 500 2000 --keys=consecutive"
  "1,000 votes a line|200 5000 500 2000 --votes-per-line=1000"
  "clocks with centiseconds|200 5000 500 2000 --centiseconds"
  "real-size poll (20 x 1,000, 10,000 votes)|20 1000 100 100"
)
