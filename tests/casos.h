// What the tests' tables of cases share: a case with a nome is printed by
// it, in test listings and in failures, and names the test it runs, rather
// than its bytes.
#ifndef ROMANOS_TESTS_CASOS_H
#define ROMANOS_TESTS_CASOS_H

#include <ostream>
#include <string>
#include <utility>

namespace casos {

// GoogleTest prints a case by this where the case's namespace has it:
// `using casos::operator<<;` there.
template <typename Caso,
          typename = decltype(std::declval<std::ostream&>()
                              << std::declval<const Caso&>().nome)>
std::ostream& operator<<(std::ostream& os, const Caso& caso) {
  return os << caso.nome;
}

// The name of the test a case runs, for INSTANTIATE_TEST_SUITE_P: given
// GoogleTest's TestParamInfo, and so needing none of it here, where the
// page's table of sessions is printed without it.
struct PeloNome {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return std::string(info.param.nome);
  }
};

}  // namespace casos

#endif
