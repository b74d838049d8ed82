// alternate ROUNDS DIR -- A [ARG...] -- B [ARG...]
//
// The wall time of two commands over every file of a folder, the file
// named last: each file is given to A and to B one after the other,
// which goes first changing from file to file and round to round, so
// that a machine that grows busier or quieter as the rounds go on slows
// both alike.  Standard output and error go to /dev/null.  Prints the
// milliseconds a round of each, A's then B's, and the first round is a
// warm-up that is not counted.
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char **environ;

namespace {

[[noreturn]] void die(const char *why)
{
	std::fprintf(stderr, "alternate: %s\n", why);
	std::exit(2);
}

// Runs argv with file added, and gives its wall time in seconds.
double timed(std::vector<char *> argv, const std::string &file, const posix_spawn_file_actions_t *quiet)
{
	argv.push_back(const_cast<char *>(file.c_str()));
	argv.push_back(nullptr);
	auto start = std::chrono::steady_clock::now();
	pid_t pid;
	if (posix_spawn(&pid, argv[0], quiet, nullptr, argv.data(), environ) != 0)
		die("cannot run a command");
	int status;
	if (waitpid(pid, &status, 0) != pid)
		die("cannot wait for a command");
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv)
{
	if (argc < 6 || std::strcmp(argv[3], "--") != 0)
		die("usage: alternate ROUNDS DIR -- A [ARG...] -- B [ARG...]");
	int rounds = std::atoi(argv[1]);
	std::vector<char *> cmd[2];
	int which = 0;
	for (int i = 4; i < argc; i++) {
		if (std::strcmp(argv[i], "--") == 0 && which == 0)
			which = 1;
		else
			cmd[which].push_back(argv[i]);
	}
	if (rounds < 1 || cmd[0].empty() || cmd[1].empty())
		die("usage: alternate ROUNDS DIR -- A [ARG...] -- B [ARG...]");

	std::vector<std::string> files;
	DIR *dir = opendir(argv[2]);
	if (!dir)
		die("cannot open the folder");
	while (dirent *e = readdir(dir))
		if (e->d_name[0] != '.')
			files.push_back(std::string(argv[2]) + "/" + e->d_name);
	closedir(dir);
	std::sort(files.begin(), files.end());

	posix_spawn_file_actions_t quiet;
	posix_spawn_file_actions_init(&quiet);
	posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
	posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);

	double total[2] = {0, 0};
	for (int r = 0; r <= rounds; r++)
		for (size_t f = 0; f < files.size(); f++)
			for (int k = 0; k < 2; k++) {
				int c = static_cast<int>((f + static_cast<size_t>(k + r)) % 2);
				double t = timed(cmd[c], files[f], &quiet);
				if (r > 0)
					total[c] += t;
			}
	std::printf("%.2f %.2f\n", total[0] * 1000 / rounds, total[1] * 1000 / rounds);
	return 0;
}
